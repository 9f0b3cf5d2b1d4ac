// Random text as a string table: loading it and looking up every entry, plain, plural and as a
// format with arguments, must end with a text for each, never crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"
#include "ui/localization/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::fuzz::Setup("strings");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SceneManager::Instance().Reset();
    auto* loc = engine::GameObject::Create("Loc")->AddComponent<LocalizationManager>();
    loc->LoadLocalizationText(text);

    // The keys the table names, as the interface would ask for them.
    std::vector<std::string> keys{"", "missing", "time_ms"};
    pugi::xml_document doc;
    if (doc.load_buffer(text.data(), text.size()))
        for (auto& node : doc.select_nodes("//resources/string"))
            if (keys.size() < 64) keys.emplace_back(node.node().attribute("name").value());
    const size_t bound = LocalizationManager::MaxTextLength * 2;
    for (const auto& key : keys) {
        if (loc->Localize(key).size() > bound) pf::fuzz::Fail("a lookup outgrew its bound");
        if (loc->LocalizePlural(key).size() > bound + 1) pf::fuzz::Fail("a plural outgrew its bound");
        if (loc->Format(key, {key, "1", "two"}).size() > bound) pf::fuzz::Fail("a format outgrew its bound");
    }
    (void)loc->LocalizeTime(93784, false, false);
    (void)LocalizationManager::AutoCaps(text.substr(0, 256));
    engine::SceneManager::Instance().Reset();
    return 0;
}
