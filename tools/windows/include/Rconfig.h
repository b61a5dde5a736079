/* Rconfig.h for 64-bit Windows, found before the host R's one when the
   library is cross-built with MinGW-w64. It holds the values of R's own
   Windows build: no visibility attribute (PE has none; the export table
   decides what is seen), no <alloca.h>, and 8-byte size_t. */
#ifndef R_RCONFIG_H
#define R_RCONFIG_H

#ifndef R_CONFIG_H

#define HAVE_F77_UNDERSCORE 1
#define IEEE_754 1
/* #undef WORDS_BIGENDIAN */
#define R_INLINE inline
/* #undef HAVE_VISIBILITY_ATTRIBUTE */
#define SUPPORT_UTF8 1
#define SUPPORT_MBCS 1
#define ENABLE_NLS 1
/* #undef HAVE_AQUA */
#ifdef USE_FC_LEN_T
#define FC_LEN_T size_t
#endif

#define SIZEOF_SIZE_T 8
/* #undef HAVE_ALLOCA_H */
#define HAVE_UINTPTR_T 1

#endif /* not R_CONFIG_H */

#endif /* not R_RCONFIG_H */
