/*
 * Hands out one shared, writable credentials record, created on first use.
 */
#include "services/StoreCredentials.hpp"

StoreCredentials& StoreCredentials::build() {
    static StoreCredentials credentials;
    return credentials;
}
