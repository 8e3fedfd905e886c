#pragma once

// Rows of a large picture computed in bands on several threads: the
// calling thread and a few helper threads take bands from a shared counter
// until none is left. The helpers are started when first needed and live
// as long as the process (they never hold up its exit); the caller only
// ever waits for bands a helper has already taken, never for a helper to
// wake up, so a busy machine costs at most the caller's own time.
namespace lumivox {

// Computes rows from .. to - 1 (to > from).
using TRowBandWork = void (*)(void *context, int from, int to);

// Runs work over rows 0 .. rows - 1 in bands of bandRows rows. Every row is
// in exactly one band; bands may run in any order and at the same time.
// While another call is using the helpers (or in a process forked from one
// that used them, until the helpers have been started again there), the
// calling thread does every band itself.
void RunRowBands(int rows, int bandRows, TRowBandWork work, void *context);

// The number of helper threads besides the caller: by default one less than
// the processors this process may run on, at most three. Set to 0 to run
// every band on the calling thread (to compare, or measure one thread).
int RowBandHelpers();
void SetRowBandHelpers(int helpers);

} // namespace lumivox
