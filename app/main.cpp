/*
 * Passes the command line to app::run and exits with its status.
 */
#include "app/App.hpp"

int main(int argc, char** argv) { return app::run(argc, argv); }
