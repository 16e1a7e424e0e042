#pragma once

// The cipher, hash and Base64 family in one include.
#include "crypto/EDCP_blockcipher.h"
#include "crypto/EDCP_cipher.h"
#include "crypto/EDCP_hash.h"
#include "crypto/GUXBase64.h"
#include "crypto/TGUX_blockcipher.h"
#include "crypto/TGUX_blockcipher64.h"
#include "crypto/TGUX_blowfish.h"
#include "crypto/TGUX_cipher.h"
#include "crypto/TGUX_ciphermode.h"
#include "crypto/TGUX_hash.h"
#include "crypto/TGUX_sha1.h"
