#pragma once

namespace tceto {

// Called, when set, between the opening of the lock file and its lock: the only way a test can
// swap the file in that window, which no real taker can be made to hit on demand. Null in the
// program.
extern void (*ganchoTravaArquivoAberto)();

}  // namespace tceto
