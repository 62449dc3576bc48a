#include "lib/run.h"

int main() { return tavimek::run(); }
