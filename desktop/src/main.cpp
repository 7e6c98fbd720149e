#include "app/run.hpp"

int main(int argc, char** argv) { return velmarind::app::run(argc, argv); }
