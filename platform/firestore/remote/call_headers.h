#pragma once

#include <grpcpp/client_context.h>
#include <string>

namespace firestore::remote {

// What every call of the service carries: the database it addresses, the project's API key
// and the signed-in user's ID token. Never printed: the token is a credential.
struct CallHeaders {
    std::string resourcePrefix;  // "projects/P/databases/D"
    std::string apiKey;
    std::string idToken;

    void applyTo(grpc::ClientContext& context) const {
        context.AddMetadata("google-cloud-resource-prefix", resourcePrefix);
        if (!apiKey.empty()) context.AddMetadata("x-goog-api-key", apiKey);
        if (!idToken.empty()) context.AddMetadata("authorization", "Bearer " + idToken);
    }
};

}  // namespace firestore::remote
