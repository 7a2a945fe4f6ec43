#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Neovim's own language client, headless, on qcfc lsp: a document with an error gets its
# diagnostic, fixing it clears it, its quick fix applied clears it, and completion and hover
# answer.
set -euo pipefail
qcfc=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state \
  XDG_CACHE_HOME=$work/cache QCFC=$qcfc RESULT=$work/result

printf '5->t1:7\n7<-t9:5@Vol\n' > "$work/escena.qcf"
cat > "$work/init.lua" <<'EOF'
local result = io.open(os.getenv('RESULT'), 'w')
local function say(key, value) result:write(key .. '=' .. tostring(value):gsub('\n', '\\n') .. '\n') end

local function run()
  local id = vim.lsp.start_client({ name = 'qcfc', cmd = { os.getenv('QCFC'), 'lsp' },
                                    flags = { debounce_text_changes = 0 } })
  vim.lsp.buf_attach_client(0, id)
  local client = vim.lsp.get_client_by_id(id)
  local uri = vim.uri_from_bufnr(0)

  local errors = { severity = vim.diagnostic.severity.ERROR }
  vim.wait(10000, function() return #vim.diagnostic.get(0, errors) > 0 end, 20)
  -- The rule the wrong one would have answered is warned about too.
  say('warnings', #vim.diagnostic.get(0, { severity = vim.diagnostic.severity.WARN }))
  local found = vim.diagnostic.get(0, errors)[1] or {}
  say('line', found.lnum)
  say('column', found.col)
  say('severity', found.severity)
  say('source', found.source)
  say('message', found.message)

  -- Mend the sensor as a user would type it: the client sends the change alone.
  vim.api.nvim_buf_set_text(0, 1, 4, 1, 5, { '1' })
  vim.wait(10000, function() return #vim.diagnostic.get(0) == 0 end, 20)
  say('after', #vim.diagnostic.get(0))

  -- A slip with one clear fix: the quick fix, applied as the client applies it, clears it.
  vim.api.nvim_buf_set_lines(0, 2, 2, false, { '7<-t1:5@Parar' })
  vim.wait(10000, function() return #vim.diagnostic.get(0, errors) > 0 end, 20)
  local actions = client.request_sync('textDocument/codeAction',
    { textDocument = { uri = uri }, range = { start = { line = 2, character = 0 }, ['end'] = { line = 2, character = 0 } },
      context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(0, 2) } }, 10000, 0)
  local action = ((actions or {}).result or {})[1] or {}
  say('quickfix', action.title)
  say('preferred', action.isPreferred)
  vim.lsp.util.apply_workspace_edit(action.edit, client.offset_encoding)
  say('mended', vim.api.nvim_buf_get_lines(0, 2, 3, false)[1])
  vim.wait(10000, function() return #vim.diagnostic.get(0, errors) == 0 end, 20)
  say('mendederrors', #vim.diagnostic.get(0, errors))
  vim.api.nvim_buf_set_lines(0, 2, 3, false, {})

  vim.api.nvim_buf_set_lines(0, 2, 2, false, { '5->' })
  local completion = client.request_sync('textDocument/completion',
    { textDocument = { uri = uri }, position = { line = 2, character = 3 } }, 10000, 0)
  local labels = {}
  for _, item in ipairs(((completion or {}).result or {}).items or {}) do table.insert(labels, item.label) end
  say('completion', table.concat(labels, ' '))

  local hover = client.request_sync('textDocument/hover',
    { textDocument = { uri = uri }, position = { line = 0, character = 1 } }, 10000, 0)
  say('hover', ((hover or {}).result or { contents = {} }).contents.value)
end

-- Once the document is loaded.
vim.api.nvim_create_autocmd('VimEnter', { callback = function()
  local ok, error = pcall(run)
  if not ok then say('error', error) end
  result:close()
  vim.cmd('qa!')
end })
EOF

cd "$work"
status=0
timeout 60 nvim --headless --clean -n -i NONE -u "$work/init.lua" escena.qcf > "$work/nvim.out" 2>&1 || status=$?
[ $status -eq 0 ] || { echo "neovim: ended with status $status"; cat "$work/nvim.out"; }

expect() {
  local got
  got=$(grep -m1 "^$1=" "$work/result" | cut -d= -f2-) || true
  if [ "$got" != "$2" ]; then
    echo "neovim: $1 is \"$got\", expected \"$2\""
    status=1
  fi
}
expect warnings 1
expect line 1
expect column 3
expect severity 1
expect source qcfc
expect message 'Error: el sensor no es válido. En la línea 2 "7<-t9:5@Vol"\n«t9» no es un sensor. Los sensores son t1 a t7, ax, ay, az, gx, gy, gz, rx, ry y rz (menú Sensores).'
expect after 0
expect quickfix 'Corregir: «Detener» en lugar de «Parar»'
expect preferred true
expect mended '7<-t1:5@Detener'
expect mendederrors 0
expect completion 't1 t2 t3 t4 t5 t6 t7 ax ay az gx gy gz rx ry rz'
expect hover 'envía t1 (máscara 1) a 7'
grep -q '^error=' "$work/result" && { grep '^error=' "$work/result"; status=1; }
[ $status -eq 0 ] && echo "neovim: diagnostics, their clearing, a quick fix, completion and hover from qcfc lsp"
exit $status
