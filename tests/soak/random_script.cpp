// korvel-random-script: writes a long random korvel-replay script, a user gone wild: keys of
// every kind (extended keys and modifiers included), bursts of keys faster than the loops read
// them, mouse moves anywhere, presses and releases of both buttons, and waits; Q only at the
// planned end, which leaves the workbench and ends the program.
//
//   korvel-random-script SEED EVENTS > script
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (char c = 33; c < 127; ++c)
    if (c != 'q' && c != 'Q' && c != '#') names.emplace_back(1, c);
  for (const char* named : {"Enter", "Esc", "Backspace", "Tab", "Space", "Up", "Down", "Left", "Right", "Home", "End",
                            "PgUp", "PgDn", "Ins", "Del", "Shift", "Ctrl", "Alt"})
    names.emplace_back(named);
  for (int f = 1; f <= 12; ++f) names.push_back("F" + std::to_string(f));
  std::vector<std::string> chords;
  for (const char* modifier : {"Shift+", "Ctrl+", "Alt+", "Ctrl+Alt+"})
    for (const std::string& key : names)
      if (key.size() > 1 || (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9'))
        chords.push_back(modifier + key);
  names.insert(names.end(), chords.begin(), chords.end());
  // Plain q and Q (also as Shift+q) end the workbench or the program; they are kept for the end.
  std::erase(names, "Shift+q");
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvel-random-script SEED EVENTS\n");
    return 2;
  }
  std::mt19937_64 random(std::strtoull(argv[1], nullptr, 10));
  const long events = std::strtol(argv[2], nullptr, 10);
  const std::vector<std::string> keys = KeyNames();
  auto pick = [&](size_t n) { return size_t(random() % n); };
  std::printf("# random run, seed %s, %ld events\nkey x\nwait 3s\n", argv[1], events);
  for (long i = 0; i < events; ++i) {
    const size_t kind = pick(100);
    if (kind < 30) {
      std::printf("key %s\n", keys[pick(keys.size())].c_str());
    } else if (kind < 33) {
      for (size_t burst = 5 + pick(36); burst > 0; --burst) std::printf("key %s\n", keys[pick(keys.size())].c_str());
    } else if (kind < 53) {
      std::printf("mouse %d %d\n", int(pick(760)) - 60, int(pick(600)) - 60);
    } else if (kind < 73) {
      std::printf("%s %s\n", pick(2) ? "press" : "release", pick(3) ? "left" : "right");
    } else if (kind < 85) {
      std::printf("click %s\n", pick(5) ? "left" : "right");
    } else if (kind < 97) {
      std::printf("wait %zums\n", 1 + pick(pick(10) ? 120 : 3000));
    } else {
      std::printf("wait %zus\n", 1 + pick(4));
    }
  }
  std::printf("wait 2s\nkey q\nwait 3s\nkey q\nwait 1s\n");
  return 0;
}
