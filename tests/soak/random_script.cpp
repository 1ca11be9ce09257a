// korvel-random-script: writes a long random korvel-replay script, a user gone wild: keys of
// every kind (extended keys and modifiers included), bursts of keys faster than the loops read
// them, mouse moves anywhere, presses and releases of both buttons, and waits of milliseconds
// to seconds. No key gives q or Q until the planned end: there a q leaves the workbench for the
// farewell screen and a second q ends the program. A comment before that second q gives its
// machine time, so a checker can tell a run that ended early from one that ended as planned.
//
//   korvel-random-script SEED EVENTS > script
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "pc/cycles.h"

namespace {

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Every key name of the script language except those that type q or Q.
std::vector<std::string> KeyNames() {
  std::vector<std::string> plain;
  for (char c = 33; c < 127; ++c)
    if (c != 'q' && c != 'Q') plain.emplace_back(1, c);
  for (const char* named : {"Enter", "Esc", "Backspace", "Tab", "Space", "Up", "Down", "Left", "Right", "Home", "End",
                            "PgUp", "PgDn", "Ins", "Del", "Shift", "Ctrl", "Alt"})
    plain.emplace_back(named);
  for (int f = 1; f <= 12; ++f) plain.push_back("F" + std::to_string(f));
  std::vector<std::string> names = plain;
  for (const char* modifier : {"Shift+", "Ctrl+", "Alt+", "Ctrl+Alt+", "Ctrl+Shift+"})
    for (const std::string& key : plain)
      if (key.size() > 1 || IsLetterOrDigit(key[0])) names.push_back(modifier + key);
  // Shift+q types Q; Ctrl+Shift+q and the Alt chords give control codes or extended keys.
  std::erase(names, "Shift+q");
  return names;
}

class Generator {
 public:
  explicit Generator(uint64_t seed) : random_(seed), keys_(KeyNames()) {}

  void Event() {
    const size_t kind = Pick(100);
    if (kind < 30)
      Key();
    else if (kind < 33)
      Burst();
    else if (kind < 53)
      std::printf("mouse %d %d\n", int(Pick(760)) - 60, int(Pick(600)) - 60);
    else if (kind < 73)
      std::printf("%s %s\n", Pick(2) ? "press" : "release", Pick(3) ? "left" : "right");
    else if (kind < 85)
      std::printf("click %s\n", Pick(5) ? "left" : "right");
    else if (kind < 97)
      Wait(1 + Pick(Pick(10) ? 120 : 3000));
    else
      Wait(1000 * (1 + Pick(4)));
  }

  // Machine time is summed the way korvel-replay reads the waits, in whole cycles.
  void Wait(uint64_t ms) {
    std::printf("wait %llums\n", static_cast<unsigned long long>(ms));
    now_ += pc::SecondsToCycles(double(ms) * 0.001);
  }
  pc::Cycles now() const { return now_; }

 private:
  size_t Pick(size_t n) { return size_t(random_() % n); }
  void Key() { std::printf("key %s\n", keys_[Pick(keys_.size())].c_str()); }
  // More keys at one instant than the keyboard buffer holds.
  void Burst() {
    for (size_t n = 5 + Pick(36); n > 0; --n) Key();
  }

  std::mt19937_64 random_;
  std::vector<std::string> keys_;
  pc::Cycles now_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvel-random-script SEED EVENTS\n");
    return 2;
  }
  const long events = std::strtol(argv[2], nullptr, 10);
  Generator generator(std::strtoull(argv[1], nullptr, 10));
  std::printf("# random run, seed %s, %ld events\nkey x\n", argv[1], events);
  generator.Wait(3000);  // the title ends, the mouse is found, the workbench is drawn
  for (long i = 0; i < events; ++i) generator.Event();
  generator.Wait(2000);  // the keys still buffered are read
  std::printf("key q\n");
  generator.Wait(3000);
  std::printf("# planned end at %.6f s\nkey q\n", pc::CyclesToSeconds(generator.now()));
  generator.Wait(1000);
  return 0;
}
