#pragma once
// Fetches the remote configuration at start and applies it: from the game manager's address,
// checked against its public key, then kept as the cached configuration. Without an address,
// offline, or when the fetched one is refused, the cached one (checked again) is applied.
// After the configuration, the configuration mapper applies its bindings.
//
// The text: top-level sets ("config Name:") and panels ("panel Name:"), their items indented
// by two blanks a level: a patch (one assignment), "run Name", a set, or a script: "<Script>"
// (runs at once) or "<Script Name>" (a library), with its body on the lines below, indented
// one level deeper.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/scene/Component.h"
#include "script/config/ConfigItem.h"

class ConfigLoader : public engine::Behaviour {
public:
    struct Document {
        // In the order written; each entry is a set or a panel.
        struct Entry {
            std::unique_ptr<ConfigSet> set;
            std::unique_ptr<ConfigPanel> panel;
        };
        std::vector<Entry> entries;
        void Apply();
        std::string Dump();
    };

    // Reads configuration text into items; lines it cannot place are logged and left out.
    static Document Parse(const std::string& text);

    // The signed document, checked and applied, then the mapper; false (with a warning) when
    // it is refused.
    static bool ApplySigned(const std::string& document, const std::string& publicKeyHex, const std::string& from);

    // Whether the configuration of this start has been applied (or found missing).
    bool IsDone() const { return _done; }

    void Start() override;
    ~ConfigLoader() override;

private:
    void Fetched(const engine::HttpResponse& response);
    // The cached configuration, when it verifies; then the mapper in any case.
    void ApplyCached();
    void Finish();
    std::string CachePath() const;

    std::string _key;
    std::string _cacheFile;
    engine::HttpHandle _request;
    bool _done = false;
};
