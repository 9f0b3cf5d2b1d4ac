#pragma once
// The timed gift's popup. So far it shows and hides; the gift comes with the services.
#include "ui/PanelBase.h"

class GiftConfirmPopup : public PanelBase {};
