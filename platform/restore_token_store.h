// Where the screen-cast permission is remembered between runs.
//
// The desktop's share dialog hands back a restore token; giving it with the next request
// restores the same monitors without asking again. The token is private to the user: its
// folder is created 0700, the file is 0600 and replaced atomically, so a crash never leaves a
// half-written token.
#pragma once

#include <string>

namespace hueloupe {

// $XDG_STATE_HOME/hueloupe, or ~/.local/state/hueloupe when XDG_STATE_HOME is unset or not an
// absolute path (the base-directory rules). Empty when neither it nor HOME is known.
std::string defaultTokenDirectory();

class RestoreTokenStore {
public:
    explicit RestoreTokenStore(std::string directory);

    std::string path() const;
    // The stored token, or empty when there is none (or it cannot be read).
    std::string load() const;
    // Stores the token; false with a one-line reason when it cannot be written.
    bool save(const std::string& token, std::string& error) const;
    // Forgets the token (a missing file is fine).
    void forget() const;

private:
    std::string directory_;
};

}  // namespace hueloupe
