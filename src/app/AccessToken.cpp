/*
 * Computes a request token as the lower-case hexadecimal MD5 of key, secret and salt through
 * OpenSSL's EVP digest interface, with the two salts fixed at build time from compile definitions.
 */
#include "app/AccessToken.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace app {

const std::string_view CheckSalt = VELLORIN_CHECK_SALT;
const std::string_view DashboardSalt = VELLORIN_DASHBOARD_SALT;

// The salt lengths are checked at compile time; sizeof of a string literal counts its terminating
// zero, hence the minus one.
static_assert(sizeof(VELLORIN_CHECK_SALT) - 1 == 9, "CHECK_SALT must be 9 characters");
static_assert(sizeof(VELLORIN_DASHBOARD_SALT) - 1 == 5, "DASHBOARD_SALT must be 5 characters");

std::string AccessToken(std::string_view apiKey, std::string_view secret, std::string_view salt) {
  // The context is freed by the unique_ptr on every path, including the throw below.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The three parts go in one after another, so the digest is that of their concatenation.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), apiKey.data(), apiKey.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), secret.data(), secret.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), salt.data(), salt.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1 || length != 16)
    throw std::runtime_error("MD5 is not available");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(32);
  // Each byte becomes two digits, high nibble first, so 0x3f gives "3f" and 16 bytes give 32
  // digits.
  for (unsigned int i = 0; i < length; ++i) {
    token += kHex[digest[i] >> 4];
    token += kHex[digest[i] & 0x0F];
  }
  return token;
}

}  // namespace app
