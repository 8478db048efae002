#pragma once

#include <thread>

namespace earlywork {

// Reads the system's font configuration on another core while the program starts. The first text
// the window measures would otherwise read it first, on the way to the first frame; the
// toolkit then finds it read. join() before the first widget is built: two threads reading it at
// once would each read all of it.
class FontConfiguration {
  public:
    FontConfiguration();
    ~FontConfiguration();
    FontConfiguration(const FontConfiguration &) = delete;
    FontConfiguration &operator=(const FontConfiguration &) = delete;

    void join();

  private:
    std::thread m_reader;
};

} // namespace earlywork
