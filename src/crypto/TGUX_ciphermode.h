#pragma once

// Mode of operation of a block cipher's Encrypt/Decrypt.
enum TGUX_ciphermode { cmCBC = 0, cmCFB8bit = 1, cmCFBblock = 2, cmOFB = 3, cmCTR = 4 };
