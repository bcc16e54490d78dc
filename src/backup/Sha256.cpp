/*
 * Computes SHA-256 digests through libcrypto functions looked up at run time instead of linked.
 * Crypto() opens the library and resolves its six functions once per process, and every TSha256
 * method reaches them through it. A failed load is remembered, so each later call throws
 * EBackupError again without retrying. A TSha256 owns one digest context: the constructor starts a
 * digest, Add feeds it, and HexResult finishes it and starts the next one on the same context.
 */
#include "Sha256.h"

#include "BackupError.h"

#include <openssl/evp.h>

#include <dlfcn.h>

namespace {
constexpr const char* LibraryName = "libcrypto.so.3";

// libcrypto, opened when a backup first needs a digest: linked at start, it costs every start of the
// program a few milliseconds for what only a backup or a restore uses.
struct TCrypto {
    decltype(&EVP_MD_CTX_new) ContextNew = nullptr;
    decltype(&EVP_MD_CTX_free) ContextFree = nullptr;
    decltype(&EVP_sha256) Sha256 = nullptr;
    decltype(&EVP_DigestInit_ex) DigestInit = nullptr;
    decltype(&EVP_DigestUpdate) DigestUpdate = nullptr;
    decltype(&EVP_DigestFinal_ex) DigestFinal = nullptr;

    bool Load() {
        // RTLD_NOW binds every symbol at once, so a broken library fails here and not in the
        // middle of a digest; RTLD_LOCAL keeps its symbols out of the process-wide namespace.
        void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            return false;
        }
        // All six must resolve; on any miss the library is closed, and Crypto never hands out this
        // partly filled instance.
        if (Resolve(library, "EVP_MD_CTX_new", ContextNew) &&
            Resolve(library, "EVP_MD_CTX_free", ContextFree) && Resolve(library, "EVP_sha256", Sha256) &&
            Resolve(library, "EVP_DigestInit_ex", DigestInit) &&
            Resolve(library, "EVP_DigestUpdate", DigestUpdate) &&
            Resolve(library, "EVP_DigestFinal_ex", DigestFinal)) {
            return true; // kept open for the rest of the run, like a linked library
        }
        dlclose(library);
        return false;
    }

    // F is taken from the member it fills, so each looked-up address is cast to that member's
    // exact function type.
    template <class F> static bool Resolve(void* library, const char* symbol, F& function) {
        function = reinterpret_cast<F>(dlsym(library, symbol));
        return function != nullptr;
    }
};

const TCrypto& Crypto() {
    // The lambda runs once, guarded by the language's static initialisation; a null result stays
    // null for the rest of the run.
    static const TCrypto* const loaded = [] {
        static TCrypto crypto;
        return crypto.Load() ? &crypto : nullptr;
    }();
    if (!loaded) {
        throw EBackupError(QStringLiteral("SHA-256 is not available: the library %1 is not installed")
                               .arg(QLatin1String(LibraryName)));
    }
    return *loaded;
}
} // namespace

TSha256::TSha256() {
    const TCrypto& crypto = Crypto();
    m_context = crypto.ContextNew();
    // The EVP functions report success as 1, so any other return counts as failure.
    if (!m_context || crypto.DigestInit(m_context, crypto.Sha256(), nullptr) != 1) {
        crypto.ContextFree(m_context);
        throw EBackupError(QStringLiteral("SHA-256 is not available"));
    }
}

TSha256::~TSha256() {
    Crypto().ContextFree(m_context);
}

void TSha256::Add(QByteArrayView bytes) {
    Crypto().DigestUpdate(m_context, bytes.data(), size_t(bytes.size()));
}

QByteArray TSha256::HexResult() {
    const TCrypto& crypto = Crypto();
    // EVP_MAX_MD_SIZE is room for any digest; SHA-256 fills 32 bytes of it, which toHex turns into
    // 64 digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    crypto.DigestFinal(m_context, digest, &length);
    // Re-initialising here lets the same object start a new digest without being rebuilt.
    crypto.DigestInit(m_context, crypto.Sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}
