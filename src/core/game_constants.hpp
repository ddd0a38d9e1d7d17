#pragma once
// The key names that several parts of the game share, the coin balance and vehicle ownership
// in the persistent store, and two per-run counters that pass values between scenes.
// Class-wide only; never instantiated. Every operation reads and writes the store afresh, so
// no balance is cached anywhere.

#include <cstdint>
#include <string>

namespace curbside {

class GameConstants {
  public:
    GameConstants() = delete;

    // Store keys (the coin key "XPCoins" is written literally by its users).
    static const std::string selectedPref;   // "Selected_level"
    static const std::string unlockedPref;   // "unlockLevel"
    static const std::string fxVolume;       // "savedVolume"
    static const std::string musicVolume;    // "savedMusicVolume"
    static const std::string unlockCarPref;  // "unlockedCars", the vehicle index follows

    // Customers picked up so far in the running level; 0 when a gameplay scene is created.
    static int32_t pick_count;
    // The vehicle chosen in the menu; kept across scene loads, 0 at the start of every run.
    static int32_t carNumber;

    static void addCoins(int32_t x);  // the total stops at the ends of the int range
    static void setCoins(int32_t temp);
    static int32_t getCoins();
    // 1 when the vehicle is owned. Vehicle 0 is always owned and never stored; for the others
    // the stored value is answered as it is, and callers take exactly 1 as owned.
    static int32_t unlockedCars(int32_t index);
};

}  // namespace curbside
