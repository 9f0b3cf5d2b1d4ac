#pragma once
// Every type of the game that scene files and scripts name, registered in the order the types
// build on each other: the program, the tests' farm scene and the benchmarks all start with it.
void RegisterGameTypes();
