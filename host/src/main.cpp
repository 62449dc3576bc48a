#include <span>

#include "app/run.h"

int main(int argc, char** argv) {
  return tavimek::run(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
}
