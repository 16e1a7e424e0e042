#pragma once

#include "crypto/EDCP_cipher.h"

// Raised by the block ciphers (for example "Cipher not initialized").
class EDCP_blockcipher : public EDCP_cipher {
public:
    using EDCP_cipher::EDCP_cipher;
};
