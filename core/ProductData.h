#pragma once
// One product of the catalogue: its name, its store name and its icon.
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

class ProductData {
public:
    std::string Name;
    std::string iOSName;
    std::shared_ptr<engine::Sprite> Picto;
};
