" SPDX-License-Identifier: GPL-3.0-or-later
" Quimbelo rule documents.
autocmd BufNewFile,BufRead *.qcf setfiletype qcf
