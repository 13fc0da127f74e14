# cmake -D FILE=path -P crlf.cmake
#
# Ends every line of a text file in CR LF. Halibut ends the first line of a help contents file so,
# and the others in LF alone.
file(READ ${FILE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${FILE} "${text}")
