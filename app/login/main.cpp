// riverbloom-login: the store build. It starts at the login screen ("TapTapScene") through its
// own build settings, and carries the store credentials supplied when it was built.

#include "app/App.hpp"
#include "core/BuildSettingsLoader.hpp"
#include "services/StoreCredentials.hpp"

StoreCredentials loginBuildCredentials();

int main(int argc, char** argv) {
    StoreCredentials::build() = loginBuildCredentials();
    BuildSettingsLoader::resourceName = "BuildSettingsLoaderLogin";
    return app::run(argc, argv);
}
