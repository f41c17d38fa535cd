/*
 * Keeps the one ProgramState of the run; resetState replaces it with defaults.
 */
#include "State.h"

namespace {
ProgramState g_state;
}

ProgramState& state() { return g_state; }
void resetState() { g_state = ProgramState{}; }
