" SPDX-License-Identifier: GPL-3.0-or-later
" Writes the runs of the current buffer (see syntaxruns.sh) to the file g:runs, after the
" standard groups the syntax items link to; a failure is written there instead, and Vim
" leaves with an error status.
let s:parts = {'Number': 'id', 'Operator': 'arrow', 'Type': 'sensor', 'Function': 'action',
      \ 'Special': 'mapping', 'Comment': 'comment', 'Error': 'error'}

" Follows the links of a group up to one of the standard groups above (Number itself links
" on to Constant), or to its end.
function s:Part(line, column) abort
  let group = synIDattr(synID(a:line, a:column, 1), 'name')
  while group !=# '' && !has_key(s:parts, group)
    let target = matchstr(execute('highlight ' . group), 'links to \zs\S\+')
    if target ==# ''
      break
    endif
    let group = target
  endwhile
  " The containers of a rule's parts colour nothing themselves.
  if group ==# '' || group =~# '^qcf'
    return ''
  endif
  return get(s:parts, group, group)
endfunction

function s:Runs() abort
  let runs = []
  for line in range(1, line('$'))
    let out = ''
    let last = '-'
    let column = 1
    for character in split(getline(line), '\zs')
      let part = s:Part(line, column)
      if part !=# last
        let out .= '{' . part . '}'
        let last = part
      endif
      let out .= character
      let column += len(character)
    endfor
    call add(runs, out)
  endfor
  return runs
endfunction

if &filetype !=# 'qcf' || get(b:, 'current_syntax', '') !=# 'qcf'
  call writefile(['filetype "' . &filetype . '", syntax "' . get(b:, 'current_syntax', '') . '"'], g:runs)
  cquit
endif
try
  let s:runs = s:Runs()
catch
  let v:errmsg = v:exception
endtry
if v:errmsg !=# ''
  call writefile(['error: ' . v:errmsg], g:runs)
  cquit
endif
call writefile(s:runs, g:runs)
qall!
