# The names and the version the build gives the product: the data folder is built from them on
# every platform, and the Windows version block carries them.
set(VIDARIUM_COMPANY_NAME "Vidarium Labs" CACHE STRING "Maker's company name (version resource, data folder)")
set(VIDARIUM_PRODUCT_NAME "Vidarium" CACHE STRING "Product name (version resource, data folder)")
set(VIDARIUM_VERSION "${PROJECT_VERSION}+8" CACHE STRING "Product version with its build number, as the Windows version block carries it")
set(VIDARIUM_LEGAL_COPYRIGHT "Copyright (C) ${VIDARIUM_COMPANY_NAME}" CACHE STRING "The legal-rights line of the Windows version block")
# Who answers for the Debian package, as its Maintainer field names them: a name and an address.
set(VIDARIUM_PACKAGE_MAINTAINER "${VIDARIUM_COMPANY_NAME} <packages@vidarium.app>" CACHE STRING
  "Maintainer of the Debian package (Name <e-mail address>)")
