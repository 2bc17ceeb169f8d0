#pragma once
// The store's credentials for this game: client id, client token and the address of the
// store-services back end. A login build supplies them when it is built (never from the
// source tree or the save); other builds leave them empty.

#include <string>

struct StoreCredentials {
    std::string clientId;
    std::string clientToken;
    std::string serverUrl;

    /// The build's credentials.
    static StoreCredentials& build();
};
