#pragma once
// Files that a host writes in place as a run goes (recordings): each line is on disk as soon
// as it is written, so a run cut short leaves all it wrote. The same rule as for replaced
// files decides what may be written: a new file or a regular one, or the one a symbolic link
// leads to; a device, a FIFO, a socket or a folder is refused, and opening never blocks.
//
// Opening and emptying are two steps, so that a file can be refused before a run starts
// without losing what it held when the run then does not start (say, no window opens).
#include <cstdio>
#include <memory>
#include <string>

namespace host {

class OutputFile {
 public:
  // Opens `path` for writing and leaves it as it is, creating it when it is not there.
  // Throws std::runtime_error saying why when it cannot.
  explicit OutputFile(const std::string& path);
  // A file that was made here and never begun is taken away again.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Empties the file for what is written next. Throws std::runtime_error when it cannot.
  void Begin();
  std::FILE* stream() const { return file_.get(); }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
  bool made_ = false;
  bool begun_ = false;
};

}  // namespace host
