/*
 * Returns the version text that VersionInfo.h fixes at build time.
 */
#include "core/Versao.h"

#include "core/VersionInfo.h"

namespace tceto {

QString VersaoExe() {
    return QStringLiteral(TCETO_VERSION_TEXT);
}

}  // namespace tceto
