/*
 * Draws the console window and the debug pages over the game with Dear ImGui, and collects log
 * lines in a sink to show there. Install hooks up the log, the key check, window events and the
 * overlay callback; that callback runs Frame, which does nothing while closed and otherwise makes
 * the back ends and fonts on demand. A submitted line goes to Console::Execute, and what it logs
 * comes back through the sink. State lives in one static struct, and the sink guards its own data
 * with a mutex. BuildFrame runs the same windows without drawing through OpenGL.
 */
#include "engine/console/ConsoleOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_internal.h>
#include <imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "engine/console/Console.h"
#include "engine/console/DebugPanel.h"
#include "engine/console/ImGuiGl.h"
#include "engine/input/Input.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/Font.h"
#include "engine/ui/Ui.h"
#include "engine/window/EglContext.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

// Bounds the memory held and also the copy that Lines makes each time the window is drawn.
constexpr size_t kMaxLines = 1000;

void* SdlGetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

// The code points of a UTF-8 text beyond ASCII (which the font always holds).
template <class F>
void ForEachWideCodepoint(std::string_view text, F&& f) {
    // The end pointer bounds the decoding, so the view needs no terminator.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        unsigned int c = 0;
        int n = ImTextCharFromUtf8(&c, p, end);
        // Without progress p would stay put and the loop would never end.
        if (n <= 0) break;
        p += n;
        // Code points beyond what ImWchar can hold are skipped, since the font could not be asked
        // for them.
        if (c >= 0x80 && c <= IM_UNICODE_CODEPOINT_MAX) f(static_cast<char32_t>(c));
    }
}

class OverlaySink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        // Held for the whole call, including the character check, so nothing in here may log: a
        // nested Write would block on the same mutex.
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back({level, std::string(line)});
        while (lines.size() > kMaxLines) lines.pop_front();
        ++version;
        ForEachWideCodepoint(line, [&](char32_t c) {
            if (!tried.count(c)) missing = true;
        });
    }
    std::mutex mutex;
    std::deque<ConsoleOverlay::Line> lines;
    std::uint64_t version = 0;
    // Code points the font was built with (or tried with: the files may lack some), and
    // whether a line brought one that is not among them.
    std::unordered_set<char32_t> tried;
    bool missing = false;
};

struct OverlayState {
    bool installed = false;
    bool open = false;
    bool fontsBuilt = false;
    bool focusInput = false;
    bool scrollToBottom = false;
    std::shared_ptr<OverlaySink> sink;
    std::string input;
    std::vector<std::string> history;
    // An index into history, whose last entry is the newest; -1 while no entry is being recalled.
    int historyPos = -1;
    // The ImGui back ends, and the window and context they were made for.
    bool glReady = false;
    // Stays false when there is no SDL window; Frame then supplies size and time itself.
    bool sdlReady = false;
    SDL_Window* window = nullptr;
    void* glContext = nullptr;
    double lastTime = 0.0;
};
OverlayState& S() {
    static OverlayState s;
    return s;
}

void EnsureContext() {
    // Makes repeated calls harmless to an existing context, so each entry point can ask for one
    // first.
    if (ImGui::GetCurrentContext()) return;
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
}

// The interface's Latin and Chinese fonts, with the glyphs of the common Chinese range and of
// every text the console holds (the log, the debug pages, the lines typed), so labels such
// as "UI设置" and log lines such as "视频图标开关" show whole.
void BuildFonts() {
    auto& s = S();
    if (s.fontsBuilt) return;
    // Set before any font is loaded, so the fallback paths count as built too;
    // RebuildFontsIfNeeded clears it to force another pass.
    s.fontsBuilt = true;
    ImGuiIO& io = ImGui::GetIO();
    std::vector<std::string> files = Font::DefaultFiles();
    if (files.empty()) {
        io.Fonts->AddFontDefault();
        return;
    }
    // Static because the atlas keeps only a pointer to the ranges and reads them later, when it is
    // built; a local would be gone by then.
    static ImVector<ImWchar> ranges;
    ranges.clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    auto add = [&](std::string_view text) {
        ForEachWideCodepoint(text, [&](char32_t c) { builder.AddChar(static_cast<ImWchar>(c)); });
    };
    for (DebugPage* p : DebugPanel::Pages()) {
        add(p->Title());
        for (const auto& o : p->Options()) {
            add(o.Category);
            add(o.Label);
        }
    }
    for (const auto& h : s.history) add(h);
    if (s.sink) {
        std::lock_guard<std::mutex> lock(s.sink->mutex);
        for (const auto& line : s.sink->lines) add(line.text);
        // Cleared under the same lock that covers reading the lines, so a later line with an
        // untried character sets it again.
        s.sink->missing = false;
    }
    builder.BuildRanges(&ranges);
    if (s.sink) {
        // Everything asked for counts as tried, found in the files or not, so a character no
        // file has does not rebuild the font again and again.
        std::lock_guard<std::mutex> lock(s.sink->mutex);
        // The ranges are pairs of first and last, both included, and end with 0: 0x4E00, 0x4E03, 0
        // marks four code points as tried.
        for (int i = 0; i + 1 < ranges.Size && ranges[i]; i += 2)
            for (unsigned int c = ranges[i]; c <= ranges[i + 1]; ++c) s.sink->tried.insert(static_cast<char32_t>(c));
    }
    ImFontConfig cfg;
    bool first = true;
    for (const auto& f : files) {
        // The first file that loads becomes the base font and later ones merge their glyphs into
        // it. If a file fails, the next one is tried as the base.
        cfg.MergeMode = !first;
        if (io.Fonts->AddFontFromFileTTF(f.c_str(), 16.0f, &cfg, ranges.Data)) first = false;
    }
    if (first) io.Fonts->AddFontDefault();
}

// Builds the font again when the log brought characters it lacks; answers whether it did.
bool RebuildFontsIfNeeded() {
    auto& s = S();
    if (!s.fontsBuilt || !s.sink) return false;
    {
        // The lock ends with this block because BuildFonts takes the same mutex.
        std::lock_guard<std::mutex> lock(s.sink->mutex);
        if (!s.sink->missing) return false;
    }
    // Throws away the fonts in use, so this must happen between frames; both callers do it before
    // ImGui::NewFrame.
    ImGui::GetIO().Fonts->Clear();
    s.fontsBuilt = false;
    BuildFonts();
    return true;
}

// Lets go of the back ends made for a window and context that are gone. The OpenGL back
// end's own shutdown would delete its objects by name in whatever context is current now,
// which may be another one's: its state is dropped instead (a few bytes, once per window).
void AbandonBackends() {
    auto& s = S();
    if (s.glReady) {
        ImGuiIO& io = ImGui::GetIO();
        // The OpenGL back end's Init insists on this being null, so clearing it is what lets a new
        // one be set up.
        io.BackendRendererUserData = nullptr;
        io.BackendRendererName = nullptr;
        io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
    }
    if (s.sdlReady) ImGui_ImplSDL2_Shutdown();
    s.glReady = s.sdlReady = false;
    s.window = nullptr;
    s.glContext = nullptr;
}

// Makes the back ends for the window and GL context of now (again after the window was
// closed and opened).
bool EnsureBackends(const RenderDevice& device) {
    auto& s = S();
    if (device.IsNull() || std::string(device.Name()) != "opengl") return false;
    void* context = SDL_GL_GetCurrentContext();
    SDL_Window* window = Window::Handle();
    // The back ends belong to one pair of window and context; a change in either means starting
    // over.
    if (s.glReady && (s.window != window || s.glContext != context)) AbandonBackends();
    if (!s.glReady) {
        // The fonts must be in the atlas before the back end's first frame, which uploads their
        // texture.
        BuildFonts();
        if (window) s.sdlReady = ImGui_ImplSDL2_InitForOpenGL(window, context);
        // The GL calls of the back end go through the loader of the context in use.
        s.glReady = LoadImGuiGl(context ? SdlGetProcAddress : EglContext::GetProcAddress) &&
                    ImGui_ImplOpenGL3_Init("#version 330 core");
        s.window = window;
        s.glContext = context;
        if (!s.glReady) {
            Log::Warning("The console overlay cannot draw with this OpenGL context");
            // The SDL back end may have started although the OpenGL one failed; this shuts it
            // down, so the next attempt starts clean.
            AbandonBackends();
            return false;
        }
    }
    return true;
}

void DrawConsoleWindow() {
    auto& s = S();
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.48f, io.DisplaySize.y * 0.6f), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Console")) {
        // ImGui wants End called even when Begin answers false for a collapsed window.
        ImGui::End();
        return;
    }
    // Height kept free for the input line; a negative child height means all the room except that
    // much.
    float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("log", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    // Loops over a copy, so the sink is not locked while the text is drawn.
    for (const auto& line : ConsoleOverlay::Lines()) {
        ImVec4 colour = line.level >= LogLevel::Error     ? ImVec4(1.0f, 0.45f, 0.4f, 1)
                        : line.level == LogLevel::Warning ? ImVec4(1.0f, 0.85f, 0.4f, 1)
                                                          : ImVec4(0.9f, 0.9f, 0.9f, 1);
        ImGui::PushStyleColor(ImGuiCol_Text, colour);
        ImGui::TextUnformatted(line.text.c_str());
        ImGui::PopStyleColor();
    }
    // Follows new lines only if the view is already at the bottom, so someone reading further up
    // is not pulled away. The flag forces the jump after opening or submitting.
    if (s.scrollToBottom || ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    s.scrollToBottom = false;
    ImGui::EndChild();

    // Captures nothing, so it converts to the plain function pointer ImGui takes, and fetches the
    // state through S() instead.
    auto callback = [](ImGuiInputTextCallbackData* data) -> int {
        auto& st = S();
        if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
            std::string line(data->Buf, data->BufTextLen);
            std::string done = ConsoleOverlay::CompleteLine(line);
            if (done != line) {
                // Edited through ImGui's own calls, which keep the cursor and text length in step
                // with the buffer.
                data->DeleteChars(0, data->BufTextLen);
                data->InsertChars(0, done.c_str());
            }
        } else if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory && !st.history.empty()) {
            int n = static_cast<int>(st.history.size());
            // With three entries, Up goes from -1 to 2, 1, 0 and stays there; Down from 2 returns
            // to -1, which empties the line.
            if (data->EventKey == ImGuiKey_UpArrow) st.historyPos = st.historyPos < 0 ? n - 1 : std::max(0, st.historyPos - 1);
            else if (data->EventKey == ImGuiKey_DownArrow && st.historyPos >= 0)
                st.historyPos = st.historyPos + 1 >= n ? -1 : st.historyPos + 1;
            std::string shown = st.historyPos >= 0 ? st.history[st.historyPos] : "";
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, shown.c_str());
        }
        return 0;
    };
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackCompletion |
                                ImGuiInputTextFlags_CallbackHistory;
    if (s.focusInput) {
        // Applies to the next widget, so it has to stand before the input field.
        ImGui::SetKeyboardFocusHere();
        s.focusInput = false;
    }
    ImGui::PushItemWidth(-1);
    if (ImGui::InputText("##command", &s.input, flags, callback)) {
        std::string line = s.input;
        s.input.clear();
        ConsoleOverlay::Submit(line);
        // Enter takes the focus from the field; this gives it back on the next frame, so commands
        // can be typed in a row.
        s.focusInput = true;
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

void DrawWindows() {
    DrawConsoleWindow();
    DebugPanel::Draw();
}

void StepTime() {
    auto& s = S();
    // Unscaled, so the overlay keeps running when game time is slowed or stopped.
    double now = Time::UnscaledTimeDouble();
    double dt = now - s.lastTime;
    // ImGui needs a step above zero between frames, so two frames at the same time count as a
    // sixtieth of a second.
    ImGui::GetIO().DeltaTime = dt > 0.0 ? static_cast<float>(dt) : 1.0f / 60.0f;
    s.lastTime = now;
}

}  // namespace

void ConsoleOverlay::Install() {
    auto& s = S();
    // The hooks below are added once; a second call would double them, and each key press would
    // toggle twice.
    if (s.installed) return;
    s.installed = true;
    s.sink = std::make_shared<OverlaySink>();
    Log::AddSink(s.sink);
    EnsureContext();
    Ui::Install();
    // After the input poll: the keys of this frame.
    Loop::AddHook(FrameStage::Input, [] {
        if (Input::GetKeyDown(ToggleKey) || Input::GetKeyDown(AltToggleKey)) Toggle();
    }, 100, "console.keys");
    Window::AddEventListener([](const SDL_Event& e) {
        // Events reach ImGui only while the overlay is open and its SDL back end exists.
        if (S().sdlReady && S().open) ImGui_ImplSDL2_ProcessEvent(&e);
    });
    Ui::AddOverlay(1000, [](RenderDevice& device) { Frame(device); });
}

bool ConsoleOverlay::IsInstalled() { return S().installed; }
bool ConsoleOverlay::IsOpen() { return S().open; }

void ConsoleOverlay::SetOpen(bool open) {
    auto& s = S();
    // Opening an open console leaves the focus and the scroll position alone.
    if (s.open == open) return;
    s.open = open;
    s.focusInput = open;
    s.scrollToBottom = open;
}

void ConsoleOverlay::Submit(const std::string& line) {
    auto& s = S();
    std::string trimmed = line;
    // For a blank line the search finds nothing and answers npos, so the erase takes everything
    // and the line is dropped below.
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    if (trimmed.empty()) return;
    // Echoed before it runs, so the command's own output appears under it.
    Log::Infof("> {}", trimmed);
    // A repeated line moves to the newest place rather than appearing twice.
    std::erase(s.history, trimmed);
    s.history.push_back(trimmed);
    s.historyPos = -1;
    s.scrollToBottom = true;
    Console::Execute(trimmed);
}

std::string ConsoleOverlay::CompleteLine(const std::string& line) {
    std::vector<std::string> choices = Console::Complete(line);
    if (choices.empty()) return line;
    bool newWord = line.empty() || line.back() == ' ';
    // Where the word being completed starts: for "give sw" the last space is at 4, so start is 5
    // and the head is "give ".
    size_t start = newWord ? line.size() : line.find_last_of(' ') == std::string::npos ? 0 : line.find_last_of(' ') + 1;
    std::string head = line.substr(0, start);
    // The added space makes the next completion move on to the following argument.
    if (choices.size() == 1) return head + choices.front() + " ";
    // The longest start all choices share.
    std::string common = choices.front();
    for (const auto& c : choices) {
        size_t n = 0;
        // Case is ignored and the first choice's spelling wins: "SetSpeed" and "setSize" share
        // "SetS".
        while (n < common.size() && n < c.size() &&
               std::tolower(static_cast<unsigned char>(common[n])) == std::tolower(static_cast<unsigned char>(c[n])))
            ++n;
        common.resize(n);
    }
    std::string all;
    for (const auto& c : choices) all += (all.empty() ? "" : "  ") + c;
    Log::Info(all);
    std::string typed = line.substr(start);
    // Text is replaced only when the shared start is longer than what was typed; otherwise the
    // line stays and the logged list is the answer.
    return common.size() > typed.size() ? head + common : line;
}

const std::vector<std::string>& ConsoleOverlay::History() { return S().history; }

std::deque<ConsoleOverlay::Line> ConsoleOverlay::Lines() {
    auto& s = S();
    if (!s.sink) return {};
    std::lock_guard<std::mutex> lock(s.sink->mutex);
    return s.sink->lines;
}

bool ConsoleOverlay::FontHasGlyph(char32_t codepoint) {
    if (!ImGui::GetCurrentContext()) return false;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->Fonts.empty() || !atlas->IsBuilt()) return false;
    // The plain lookup would return the replacement glyph for a missing character, and the answer
    // would be true for it.
    return atlas->Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

// ImGui's capture flags keep their last value once frames stop, so a closed console must answer
// false by itself.
bool ConsoleOverlay::WantsPointer() { return S().open && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse; }
bool ConsoleOverlay::WantsKeyboard() {
    return S().open && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureKeyboard;
}

void ConsoleOverlay::Frame(RenderDevice& device) {
    auto& s = S();
    if (!s.open) return;
    EnsureContext();
    if (!EnsureBackends(device)) return;
    if (RebuildFontsIfNeeded()) {
        // The texture on the graphics card still holds the old atlas, so it is replaced before the
        // new frame uses the new glyph positions.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    if (s.sdlReady) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        // No SDL window (a surfaceless context): the frame's size, no input.
        ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        StepTime();
    }
    ImGui::NewFrame();
    DrawWindows();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ConsoleOverlay::BuildFrame(float width, float height) {
    EnsureContext();
    BuildFonts();
    RebuildFontsIfNeeded();
    ImGuiIO& io = ImGui::GetIO();
    // Without a renderer nothing has built the atlas, which NewFrame requires. Asking for its
    // pixels builds it, and the pixels themselves are not used.
    if (!io.Fonts->IsBuilt()) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    io.DisplaySize = ImVec2(width, height);
    StepTime();
    ImGui::NewFrame();
    DrawWindows();
    ImGui::Render();
}

}  // namespace engine
