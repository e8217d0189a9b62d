#pragma once

// The pages' text size, 0 (smallest) to 4 (largest), as kept in the program's settings. The host shows
// every page at medium and puts back what it found when it goes.
namespace TextSize {

constexpr int kMedium = 2;

int Read();
bool Write(int size);
double ZoomFactor(int size);

} // namespace TextSize
