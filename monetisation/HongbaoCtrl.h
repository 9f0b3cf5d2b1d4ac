#pragma once
// The red-envelope feature, offered on the "opposd" channel once the remote game
// configuration has answered.
class HongbaoCtrl {
public:
    static void CheckShowHongbao(bool isGot);
};
