/*
 * Turns configuration text into items, and fetches, verifies, caches and applies it at start.
 * Start sends a request, or turns to the cache when there is no address; the reply reaches
 * Fetched, which applies and stores an accepted document and otherwise falls back to the cache.
 * These ways end in Finish, which marks the loader done and runs the mapper. For parsing, the text
 * is cut into lines with a depth, which a recursive reader turns into sets, panels and their
 * items.
 */
#include "script/config/ConfigLoader.h"

#include <filesystem>
#include <string_view>

#include "core/GameManagerBase.h"
#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "script/config/SignedConfig.h"
#include "script/config/TavrinConfigMapper.h"

using engine::Log;

namespace {

// The same limit as for a downloaded body, so a document that could be fetched is not too large to
// be read back.
constexpr size_t kMaxCachedBytes = engine::Http::MaxBodyBytes;

// Depth counts levels of two blanks. A blank line carries depth 0 wherever it stands, so the blank
// flag must be looked at before the depth.
struct Line {
    int depth;
    std::string text;  // without its indentation
    bool blank;
};

// Cuts at each line feed and drops one carriage return before it. Text that ends in a line feed
// gives one more, blank line: "a\n" becomes "a" and an empty line.
std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t blanks = line.find_first_not_of(' ');
        bool blank = blanks == std::string::npos || line.find_first_not_of(" \t") == std::string::npos;
        // Four blanks before the text give depth 2. The division drops an odd blank, so three give
        // depth 1. A tab is not indentation and stays in the text.
        if (blank) out.push_back({0, line, true});
        else out.push_back({static_cast<int>(blanks / 2), line.substr(blanks), false});
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A container header ("config Name:"): the name.
bool Header(const std::string& text, std::string_view kind, std::string& name) {
    // The size test keeps the length below from wrapping around. "config Main:" has 12 characters
    // and the kind 7, so the name takes 12 - 7 - 1 = 4.
    if (!StartsWith(text, kind) || text.size() < kind.size() + 1 || text.back() != ':') return false;
    name = text.substr(kind.size(), text.size() - kind.size() - 1);
    return true;
}

// Reads by recursive descent over one shared position: each method leaves _at on the first line it
// did not take, and its caller goes on from there.
class Reader {
public:
    explicit Reader(std::vector<Line> lines) : _lines(std::move(lines)) {}

    ConfigLoader::Document Top() {
        ConfigLoader::Document doc;
        while (Next()) {
            const Line& l = _lines[_at];
            std::string name;
            if (l.depth == 0 && Header(l.text, "config ", name)) {
                ++_at;
                auto set = std::make_unique<ConfigSet>();
                set->Name = name;
                Items(1, set->Patches);
                doc.entries.push_back({std::move(set), nullptr});
            } else if (l.depth == 0 && Header(l.text, "panel ", name)) {
                ++_at;
                auto panel = std::make_unique<ConfigPanel>();
                panel->Name = name;
                Items(1, panel->Patches);
                doc.entries.push_back({nullptr, std::move(panel)});
            } else {
                // The position counts from 0, the logged line from 1. Stepping past the line
                // afterwards is what keeps the loop moving.
                Log::Warningf("CFG> Line {} is outside any set and is left out", _at + 1);
                ++_at;
            }
        }
        return doc;
    }

private:
    // The next line that is not blank; false at the end.
    bool Next() {
        while (_at < _lines.size() && _lines[_at].blank) ++_at;
        return _at < _lines.size();
    }

    // Takes items at exactly this depth and stops at the first shallower line, which is left for
    // the caller. Next runs before the depth test because a blank line, with its depth of 0, would
    // otherwise end the set.
    void Items(int depth, std::vector<std::unique_ptr<ConfigItem>>& into) {
        while (Next() && _lines[_at].depth >= depth) {
            const Line& l = _lines[_at];
            if (l.depth > depth) {
                Log::Warningf("CFG> Line {} is indented deeper than its set and is left out", _at + 1);
                ++_at;
                continue;
            }
            std::string name;
            if (Header(l.text, "config ", name)) {
                ++_at;
                auto set = std::make_unique<ConfigSet>();
                set->Name = name;
                Items(depth + 1, set->Patches);
                into.push_back(std::move(set));
            } else if (l.text == "<Script>" || (StartsWith(l.text, "<Script ") && l.text.back() == '>')) {
                // The opening with its blank is 8 characters and the closing bracket 1: "<Script
                // Lib>" has 12, which leaves 3 for the name.
                std::string scriptName = l.text == "<Script>" ? "" : l.text.substr(8, l.text.size() - 9);
                // Body reads from _at, so the header line must be passed first.
                ++_at;
                into.push_back(std::make_unique<ConfigScript>(Body(depth + 1), scriptName));
            } else if (StartsWith(l.text, "run ") || l.text == "run") {
                std::string scriptName = l.text.size() > 4 ? l.text.substr(4) : "";
                into.push_back(std::make_unique<ConfigScriptRun>(scriptName));
                ++_at;
            } else {
                into.push_back(std::make_unique<ConfigPatch>(l.text));
                ++_at;
            }
        }
    }

    // The lines indented `depth` levels or more (and the blank ones among them), less the
    // indentation of `depth` levels.
    std::string Body(int depth) {
        std::string body;
        size_t strip = static_cast<size_t>(depth) * 2;
        size_t end = _at;
        // The first pass only finds the end: one past the last line with text that is deep enough.
        // Blank lines inside the script are thus kept, and those after it are left out.
        for (size_t i = _at; i < _lines.size(); ++i) {
            if (_lines[i].blank) continue;
            if (_lines[i].depth < depth) break;
            end = i + 1;
        }
        for (; _at < end; ++_at) {
            const Line& l = _lines[_at];
            // The subtraction cannot wrap, since the first pass stopped before a shallower line
            // with text. In a body of depth 2 strip is 4, so a line of depth 3 keeps 2 blanks.
            if (!l.blank) body += std::string(static_cast<size_t>(l.depth) * 2 - strip, ' ') + l.text;
            body += '\n';
        }
        return body;
    }

    std::vector<Line> _lines;
    size_t _at = 0;
};

}  // namespace

void ConfigLoader::Document::Apply() {
    for (auto& e : entries) {
        if (e.set) e.set->Apply();
        if (e.panel) e.panel->Apply();
    }
}

std::string ConfigLoader::Document::Dump() {
    std::string out;
    for (auto& e : entries) {
        if (e.set) out += e.set->Dump(0);
        if (e.panel) out += e.panel->Dump(0);
    }
    return out;
}

ConfigLoader::Document ConfigLoader::Parse(const std::string& text) { return Reader(SplitLines(text)).Top(); }

// Nothing is parsed or run unless SignedConfig::Open hands back a text. True means the document
// was accepted, not that its patches worked, as those log their own failures. The mapper is not
// run here; the loader's callers leave it to Finish.
bool ConfigLoader::ApplySigned(const std::string& document, const std::string& publicKeyHex, const std::string& from) {
    std::string why;
    std::optional<std::string> text = SignedConfig::Open(document, publicKeyHex, why);
    if (!text) {
        Log::Warning("CFG> The configuration from " + from + " is refused: " + why);
        return false;
    }
    Log::Info("CFG> Applying the configuration from " + from);
    Parse(*text).Apply();
    return true;
}

ConfigLoader::~ConfigLoader() {
    if (_request.IsValid()) engine::Http::Cancel(_request);
}

// Callers test _cacheFile first, because an empty name would yield the data directory itself.
std::string ConfigLoader::CachePath() const {
    return (std::filesystem::path(engine::Application::PersistentDataPath()) / _cacheFile).string();
}

void ConfigLoader::Start() {
    GameManagerBase* manager = GameManagerBase::Instance();
    // Without a game manager neither the network nor the cache is used, but the loader must still
    // become done and the mapper still run.
    if (!manager) {
        Finish();
        return;
    }
    // Copied into the loader, because the reply comes later and is checked and stored with these
    // values.
    _key = manager->ConfigPublicKey;
    _cacheFile = manager->ConfigCacheFile;
    // The name is appended to the data directory, so it must not be a path. Clearing it turns off
    // both reading and writing of the cache.
    if (!GameManagerBase::IsPlainFileName(_cacheFile)) {
        Log::Warning("CFG> The configuration cache must be a plain file name; none is kept");
        _cacheFile.clear();
    }
    std::string url = manager->ConfigUrl;
#ifdef PF_DEV_TOOLS
    // In builds with development tools a non-empty development address takes the place of the
    // usual one; an empty one leaves it.
    if (!manager->ConfigUrlDevBuilds.empty()) url = manager->ConfigUrlDevBuilds;
#endif
    if (url.empty()) {
        ApplyCached();
        return;
    }
    engine::HttpRequest request;
    request.Url = url;
    // The callback asks the reference for the loader when the reply comes, and does nothing if
    // there is none any more.
    engine::Ref<ConfigLoader> self(this);
    _request = engine::Http::Send(std::move(request), [self](const engine::HttpResponse& response) {
        if (ConfigLoader* loader = self.Get()) loader->Fetched(response);
    });
}

void ConfigLoader::Fetched(const engine::HttpResponse& response) {
    // The request is over, so the handle is cleared and the destructor has nothing to cancel.
    _request = {};
    if (!response.Ok) {
        Log::Warning("CFG> The configuration could not be fetched (" + response.Error + "); the cached one stays");
        ApplyCached();
        return;
    }
    if (!ApplySigned(response.Body, _key, "the server")) {
        ApplyCached();
        return;
    }
    // Stored only once accepted, so a refused reply never replaces the cached file. The body is
    // written as received, still in its signed form, because ApplyCached verifies it again.
    if (!_cacheFile.empty() && !engine::WriteFileAtomic(CachePath(), response.Body))
        Log::Warning("CFG> The configuration could not be cached");
    Finish();
}

void ConfigLoader::ApplyCached() {
    if (!_cacheFile.empty() && engine::FileExists(CachePath())) {
        std::string why;
        // A refusal needs no handling here: ApplySigned has logged it, and there is no further
        // source to fall back on.
        if (auto document = engine::ReadRegularFile(CachePath(), kMaxCachedBytes, &why))
            ApplySigned(*document, _key, "the cache");
        else
            Log::Warning("CFG> The cached configuration could not be read: " + why);
    }
    Finish();
}

// Reached with or without an applied configuration. The mapper comes last, so bindings that
// configuration scripts add are in place before it applies.
void ConfigLoader::Finish() {
    _done = true;
    if (TavrinConfigMapper* mapper = TavrinConfigMapper::Instance()) mapper->Apply();
}
