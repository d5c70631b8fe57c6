#include "settings/passphrase_viewer.h"

#include "settings/dialog_windows.h"
#include "settings/settings.h"

namespace qm {

void PassphraseViewer::open(const Settings& settings) {
    load(settings);
    windows_.show(*this);
}

void PassphraseViewer::load(const Settings& settings) {
    passphrases_ = settings.passphrases;
}

}  // namespace qm
