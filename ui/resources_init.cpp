// The ui's compiled-in resources (the icon) live in a static library, where nothing would
// otherwise keep them linked; this registers them explicitly.
#include <QtGlobal>

#include "ui/resources_init.h"

static void initResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(resources);
}

namespace hueloupe {

void initUiResources() {
    static const bool done = [] {
        initResourcesOutsideNamespace();
        return true;
    }();
    (void)done;
}

}  // namespace hueloupe
