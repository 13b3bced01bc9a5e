#pragma once
// Debug switch of the gamma generators and the gamma optimiser. Off by
// default and never turned on by a stored value: only a developer's explicit
// call enables the generators' trace lines (standard error) and the
// optimiser's "test.gamma" file (in the user data folder).
namespace chipcalc {

void SetGammaDebugTrace(bool on);
bool IsGammaDebugTrace();

} // namespace chipcalc
