#pragma once
// Records as the keyboard window makes them, drawn at random from what a user can do: takes that
// open with their three setting lines, presses and releases with the left and the middle button
// (a middle press while the left is held, two releases of one note), channel, volume and
// device changes between and during notes, times in 50 ms steps up to 60050 ms, notes 48..108.
// The lines are the ones keyboard_surface.cpp and recording.cpp append.

#include <random>
#include <string>
#include <vector>

#include "keyboard/record/record_format.h"

namespace melodan::fixtures {

class KeyboardRecords {
 public:
  explicit KeyboardRecords(unsigned seed) : rng_(seed) {}

  // A record of about `lines` lines (it ends with the take under way).
  std::vector<std::string> Make(std::size_t lines) {
    std::vector<std::string> record = {record::kMagic};
    while (record.size() < lines) Take(record, lines);
    return record;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  // A counter of 50 ms ticks, plus one, as the timers give it; mostly short.
  int Time() { return 50 * (1 + (Chance(90) ? Pick(0, 20) : Pick(0, 1200))); }

  // A run of changes leaves one line with the final value (KeyboardWindow::RecordSetting).
  static void Setting(std::vector<std::string>& record, const char* key, int value) {
    if (record::HasKey(record.back(), key)) record.pop_back();
    record.push_back(record::SettingLine(key, value));
  }

  void Take(std::vector<std::string>& record, std::size_t lines) {
    record.push_back(record::SettingLine(record::kDevice, device_));
    record.push_back(record::SettingLine(record::kChannel, channel_));
    record.push_back(record::SettingLine(record::kVelocity, velocity_));
    // A button held down since before the take: its release is the take's first note line.
    int held = Chance(5) ? 1 : 0;
    while (record.size() < lines && !(held == 0 && Chance(3))) {
      const int action = Pick(0, 99);
      if (action < 10) {
        channel_ = Pick(1, 16);
        Setting(record, record::kChannel, channel_);
      } else if (action < 20) {
        velocity_ = Pick(50, 127);
        Setting(record, record::kVelocity, velocity_);
      } else if (action < 22) {
        device_ = Pick(-1, 3);
        record.push_back(record::SettingLine(record::kDevice, device_));
      } else if (held < 2 && (held == 0 || action < 40)) {
        ++held;
        note_ = Pick(48, 108);
        record.push_back(record::SettingLine(record::kPause, Time()));
        record.push_back(record::NoteOnLine(note_));
      } else if (held > 0) {
        --held;
        record.push_back(record::SettingLine(record::kLength, Time()));
        record.push_back(record::NoteOffLine(note_));
      }
    }
  }

  std::mt19937 rng_;
  int device_ = -1;
  int channel_ = 13;
  int velocity_ = 100;
  int note_ = 60;  // the note creator's note: the last one started
};

}  // namespace melodan::fixtures
