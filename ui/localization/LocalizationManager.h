#pragma once
// The string table: every text the interface shows, looked up by key (without regard to
// case). Entries may embed other entries with "$key" or "$key{arg1,arg2}".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

enum class SupportedLanguage {
    English, French, German, Italian, Spanish, Spanish_MX, Japanese, Korean, Portuguese, Portuguese_BR,
    Russian, Turkish, Vietnamese, ChineseSimplified, ChineseTraditional, Default
};

const char* SupportedLanguageName(SupportedLanguage lang);

class LocalizationManager : public engine::Behaviour {
public:
    LocalizationManager();
    ~LocalizationManager() override;

    static LocalizationManager* Instance() { return _instance; }

    SupportedLanguage TestLanguage = SupportedLanguage::ChineseSimplified;
    bool UseDebugColors = true;
    static inline bool DebugColors = true;

    std::string Localize(std::string_view key) const;
    std::string Localize(std::string_view key, std::int64_t amount) const;
    std::vector<std::optional<std::string>> Localize(const std::vector<std::optional<std::string>>& keys) const;
    std::string LocalizePlural(std::string_view key) const;
    std::string Format(std::string_view key, const std::vector<std::string>& args) const;
    // A duration: whole days, hours, minutes and seconds of `seconds`.
    std::string LocalizeTime(double seconds, bool shortTime, bool lowPrecision) const;

    static SupportedLanguage DeviceLanguage() { return SupportedLanguage::ChineseSimplified; }
    static std::string LocalizationFileName(SupportedLanguage lang);
    bool LoadLocalizationFile(SupportedLanguage lang);
    // Parses a table's XML text into the table (adds and replaces entries).
    bool LoadLocalizationText(std::string_view content);
    static std::string AutoCaps(std::string_view input);
    size_t EntryCount() const { return _table.size(); }

    void Awake() override;
    void OnDestroy() override;

    // One lookup expands at most this many references into at most this many bytes; beyond
    // that (entries made of references to themselves grow exponentially) the entry is shown as
    // written, with a warning.
    static constexpr int MaxReferences = 1000;
    static constexpr size_t MaxTextLength = 64 * 1024;

private:
    struct Expansion {
        int references = 0;
        bool exceeded = false;
    };
    std::string RawLookup(std::string_view key) const;
    std::string Expand(std::string text, int depth, Expansion& expansion) const;
    std::string LocalizeAt(std::string_view key, int depth, Expansion& expansion) const;

    static inline LocalizationManager* _instance = nullptr;
    std::unordered_map<std::string, std::string> _table;
    void* _pattern = nullptr;  // compiled "$word" pattern
};
