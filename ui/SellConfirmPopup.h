#pragma once
// The sell-all confirmation. So far it shows and hides; the sale comes with the game popups.
#include "ui/PanelBase.h"

class SellConfirmPopup : public PanelBase {};
