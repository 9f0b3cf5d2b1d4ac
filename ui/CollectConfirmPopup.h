#pragma once
// The collect-all confirmation. So far it shows and hides; the collection comes with the game
// popups.
#include "ui/PanelBase.h"

class CollectConfirmPopup : public PanelBase {};
