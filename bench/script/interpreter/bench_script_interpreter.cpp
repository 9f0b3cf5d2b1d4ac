// The interpreter against Lua 5.4 on the same programs: a loop summing 1..1,000,000 into a 64-bit
// integer, recursive fib(24), 100,000 calls of a small script function, and 100,000 calls of a
// registered game object's method. Each interpreter benchmark also times Lua on its program in
// the same run and reports the ratio of the two (aim: at most 3).
//
// Then hostile scripts under the default limits: how long an endless loop, endless recursion,
// allocation bombs and a loop over a long text take to end in a script error (aim: 100 ms).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "script/interpreter/RunGuard.h"
#include "script/interpreter/Script.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"

namespace {

// The registered game object of the third program.
class Counter {
public:
    std::int64_t total = 0;
    void Add(int v) { total += v; }
};

const char* kSumScript = "long sum = 0; for (long i = 1; i <= 1000000; i++) { sum += i; }";
const char* kFibScript =
    "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } int result = fib(24);";
const char* kFunctionScript = "int twice(int x) { return x * 2; } int r = 0; for (int i = 0; i < 100000; i++) { r = twice(i); }";
const char* kCallScript = "for (int i = 0; i < 100000; i++) { counter.Add(i); }";

const char* kSumLua = "local sum = 0 for i = 1, 1000000 do sum = sum + i end";
const char* kFibLua =
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end local result = fib(24)";
const char* kFunctionLua = "local function twice(x) return x * 2 end local r = 0 for i = 0, 99999 do r = twice(i) end";
const char* kCallLua = "for i = 0, 99999 do counter:Add(i) end";

int LuaAdd(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, "Counter"));
    c->Add(static_cast<int>(luaL_checkinteger(L, 2)));
    return 0;
}

struct Lua {
    lua_State* L = luaL_newstate();
    Counter counter;
    int chunk = LUA_NOREF;

    explicit Lua(const char* program) {
        luaL_openlibs(L);
        *static_cast<Counter**>(lua_newuserdatauv(L, sizeof(Counter*), 0)) = &counter;
        luaL_newmetatable(L, "Counter");
        lua_newtable(L);
        lua_pushcfunction(L, LuaAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "counter");
        if (luaL_loadstring(L, program) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
        chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    ~Lua() { lua_close(L); }
    void Run() {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
    }
};

// Lua's time for one run of a program: the best of as many runs as ours had.
double LuaSeconds(const char* program, size_t runs) {
    Lua lua(program);
    double best = 1e9;
    for (size_t i = 0; i < std::max<size_t>(runs, 5); ++i) {
        auto start = std::chrono::steady_clock::now();
        lua.Run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Prepare(VeskScript::ScriptContext& context, Counter& counter) {
    engine::Reflect<Counter>("Bench.Counter").Method("Add", &Counter::Add, {"v"});
    auto sp = std::shared_ptr<Counter>(&counter, [](Counter*) {});
    context.TopScope().DeclareVariable(VeskScript::Symbols::Intern("counter"), engine::TypeOf<Counter>(),
                                       engine::ValueTraits<std::shared_ptr<Counter>>::Box(sp));
}

void Interpreter(benchmark::State& state, const char* script, const char* luaProgram) {
    VeskScript::RunLimits defaults = VeskScript::RunGuard::Limits();
    VeskScript::RunGuard::Limits().maxSteps = 1'000'000'000;
    VeskScript::RunGuard::Limits().maxMilliseconds = 1e9;
    VeskScript::ScriptContext context;
    Counter counter;
    Prepare(context, counter);
    VeskScript::Script compiled(script);
    compiled.Run(&context);  // warm the call-site caches
    std::vector<double> times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        compiled.Run(&context);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double best = *std::min_element(times.begin(), times.end());
    double lua = LuaSeconds(luaProgram, times.size());
    state.counters["ours_ms"] = best * 1e3;
    state.counters["lua_ms"] = lua * 1e3;
    state.counters["ratio_to_lua"] = best / lua;
    VeskScript::RunGuard::Limits() = defaults;
}

// A hostile script under the default limits: the time from the start of its run to the script
// error that ends it.
// The processor time this thread has had (on a busy machine the wall clock also counts the
// time the thread waited for a processor).
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Hostile(benchmark::State& state, const std::string& setup, const char* script) {
    VeskScript::ScriptContext context;
    if (!setup.empty()) {
        // The setup is not what is measured: it runs without a time limit, even on a slow machine.
        VeskScript::RunLimits defaults = VeskScript::RunGuard::Limits();
        VeskScript::RunGuard::Limits().maxMilliseconds = 1e9;
        VeskScript::Script(setup).Run(&context);
        VeskScript::RunGuard::Limits() = defaults;
    }
    VeskScript::Script compiled(script);
    engine::ScopedLogCapture quiet;
    double worst = 0, worstCpu = 0;
    std::string failure;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double cpu = ThreadSeconds();
        try {
            compiled.Run(&context);
            state.SkipWithError("the script ended without an error");
            return;
        } catch (const VeskScript::ScriptError& e) {
            failure = e.RootMessage();
        }
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        worstCpu = std::max(worstCpu, ThreadSeconds() - cpu);
    }
    state.counters["stop_ms"] = worst * 1e3;
    state.counters["stop_cpu_ms"] = worstCpu * 1e3;
    state.counters["aim_ms"] = VeskScript::RunGuard::Limits().maxMilliseconds;
    state.SetLabel(failure);
}

void LuaOnly(benchmark::State& state, const char* luaProgram) {
    Lua lua(luaProgram);
    for (auto _ : state) lua.Run();
}

void BM_Sum(benchmark::State& state) { Interpreter(state, kSumScript, kSumLua); }
void BM_Fib(benchmark::State& state) { Interpreter(state, kFibScript, kFibLua); }
void BM_Functions(benchmark::State& state) { Interpreter(state, kFunctionScript, kFunctionLua); }
void BM_Calls(benchmark::State& state) { Interpreter(state, kCallScript, kCallLua); }
void BM_Lua_Sum(benchmark::State& state) { LuaOnly(state, kSumLua); }
void BM_Lua_Fib(benchmark::State& state) { LuaOnly(state, kFibLua); }
void BM_Lua_Functions(benchmark::State& state) { LuaOnly(state, kFunctionLua); }
void BM_Lua_Calls(benchmark::State& state) { LuaOnly(state, kCallLua); }

void BM_Hostile_EndlessLoop(benchmark::State& state) { Hostile(state, "", "while (true) { }"); }
void BM_Hostile_EndlessRecursion(benchmark::State& state) {
    Hostile(state, "", "int down(int n) { return down(n + 1); } down(0);");
}
void BM_Hostile_DoublingText(benchmark::State& state) { Hostile(state, "", "string s = \"x\"; while (true) s = s + s;"); }
void BM_Hostile_GrowingList(benchmark::State& state) {
    Hostile(state, "", "var l = new List<int>(); while (true) l.Add(1);");
}
void BM_Hostile_CopiedText(benchmark::State& state) {
    Hostile(state, "", "string s = \"x\"; while (s.Length < 100000) s = s + s; var l = new List<string>(); while (true) l.Add(s.ToUpper());");
}
void BM_Hostile_LongTextLoop(benchmark::State& state) {
    // A 16 MB text made before the run, then a loop that goes through it call by call.
    Hostile(state, "string big = \"x\"; while (big.Length < 16000000) big = big + big;",
            "int n = 0; for (int i = 0; i < big.Length; i++) { if (big.Substring(i, 1) == \"y\") n++; }");
}

BENCHMARK(BM_Sum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Sum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Fib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Functions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Functions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Calls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hostile_EndlessLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Hostile_EndlessRecursion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Hostile_DoublingText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Hostile_GrowingList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Hostile_CopiedText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Hostile_LongTextLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
