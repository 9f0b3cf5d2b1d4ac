#pragma once
// An OpenGL core context without any window or display (Mesa's surfaceless platform): the
// last resort for rendering frames when SDL cannot make a context.
#include <memory>

namespace engine {

class EglContext {
public:
    // A current GL `major`.`minor` core context, or none.
    static std::unique_ptr<EglContext> Create(int major, int minor);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    static void* GetProcAddress(const char* name);

private:
    EglContext() = default;
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace engine
