#pragma once

// How long a test waits for something it expects to happen. Generous, so a
// busy machine passes; a wait that runs out fails its test instead of hanging.
constexpr int kWaitLimitMs = 10000;
