#pragma once
// Each crop's 3-D pick-up template carries its own drop type; they add nothing to Drop.
#include "world/Drop.h"

class AppleDrop : public Drop {};
class CornDrop : public Drop {};
class EggplantDrop : public Drop {};
class LemonDrop : public Drop {};
class OrangeDrop : public Drop {};
class PeachDrop : public Drop {};
class SugarCaneDrop : public Drop {};
class SunflowerDrop : public Drop {};
class TomatoDrop : public Drop {};
class TurnipDrop : public Drop {};
class WeedDrop : public Drop {};
class WheatDrop : public Drop {};
