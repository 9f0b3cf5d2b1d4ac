// Makes key pairs for remote configurations and signs them:
//   parcelfarm-sign keygen PUBLIC_FILE SECRET_FILE   a new pair, in hexadecimal
//   parcelfarm-sign sign SECRET_FILE CONFIG [OUT]     the signed document (to OUT, else stdout)
// The game holds the public key as a setting (GameController.ConfigPublicKey) and applies a
// served configuration only when its signature verifies. The secret key stays with whoever
// publishes configurations; the tests make a pair of their own when they are built.
#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string Hex(const unsigned char* b, size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += d[b[i] >> 4];
        out += d[b[i] & 15];
    }
    return out;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int Usage() {
    std::fprintf(stderr, "usage: parcelfarm-sign keygen PUBLIC_FILE SECRET_FILE\n"
                         "       parcelfarm-sign sign SECRET_FILE CONFIG [OUT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) return 1;
    if (argc < 2) return Usage();
    std::string command = argv[1];
    if (command == "keygen" && argc == 4) {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        bool ok = WriteFile(argv[2], Hex(pk, sizeof(pk)) + "\n") && WriteFile(argv[3], Hex(sk, sizeof(sk)) + "\n");
        sodium_memzero(sk, sizeof(sk));
        if (!ok) std::fprintf(stderr, "parcelfarm-sign: cannot write the keys\n");
        return ok ? 0 : 1;
    }
    if (command == "sign" && (argc == 4 || argc == 5)) {
        std::string keyText, config;
        if (!ReadFile(argv[2], keyText) || !ReadFile(argv[3], config)) {
            std::fprintf(stderr, "parcelfarm-sign: cannot read the key or the configuration\n");
            return 1;
        }
        while (!keyText.empty() && (keyText.back() == '\n' || keyText.back() == '\r')) keyText.pop_back();
        unsigned char sk[crypto_sign_SECRETKEYBYTES];
        size_t len = 0;
        if (sodium_hex2bin(sk, sizeof(sk), keyText.c_str(), keyText.size(), nullptr, &len, nullptr) != 0 ||
            len != sizeof(sk)) {
            std::fprintf(stderr, "parcelfarm-sign: the secret key is not %zu bytes of hexadecimal\n", sizeof(sk));
            return 1;
        }
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(config.data()), config.size(), sk);
        sodium_memzero(sk, sizeof(sk));
        std::string document = "ed25519 " + Hex(sig, sizeof(sig)) + "\n" + config;
        if (argc == 5) return WriteFile(argv[4], document) ? 0 : 1;
        std::cout << document;
        return 0;
    }
    return Usage();
}
