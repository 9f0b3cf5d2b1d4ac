#include "engine/log/Log.h"

int main(int argc, char** argv) {
    engine::Log::Info("Parcel Farm");
    return 0;
}
