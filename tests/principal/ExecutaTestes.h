#pragma once

namespace tceto::test {

// Runs the tests InitGoogleTest selected. A run that skipped a test and failed none exits with
// kCodigoPulado, which ctest shows as skipped instead of passed; under continuous integration it
// fails instead, naming each skipped test and its reason.
constexpr int kCodigoPulado = 77;
int executaTestes();

// True under continuous integration, whose runner sets CI (to "true" or "1").
bool emIntegracaoContinua();

}  // namespace tceto::test
