#include "settings/master_password.h"

bool MasterPasswordMatches(std::string_view entry, std::string_view mp) {
    return entry == mp;
}
