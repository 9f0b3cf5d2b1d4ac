/*
 * CheckShowHongbao has an empty body, so calling it has no effect.
 */
#include "monetisation/HongbaoCtrl.h"

void HongbaoCtrl::CheckShowHongbao(bool isGot) {}
